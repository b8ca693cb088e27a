#pragma once

#include "core/ui/components/kit_icon.h"

// The line icons of the login screen, its dialogs and the setup wizard, in
// the kit's 24 x 24 one-colour style.
namespace LoginIcons {
KitIcon lock();
KitIcon eye();
KitIcon eyeOff();
KitIcon refresh();
KitIcon store();
KitIcon phone();
KitIcon location();
KitIcon receipt();
KitIcon percent();
KitIcon camera();
KitIcon globe();
KitIcon chevronDown();
KitIcon mail();
KitIcon copy();
KitIcon externalLink();
KitIcon headset();
KitIcon power();
KitIcon login();
KitIcon wallet();
KitIcon arrowBack();
}  // namespace LoginIcons
