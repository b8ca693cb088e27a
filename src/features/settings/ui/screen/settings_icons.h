#pragma once

#include "core/ui/components/kit_icon.h"

// The line icons of the settings pages, in the kit's 24 x 24 style.
namespace SettingsIcons {
KitIcon settings();
KitIcon store();
KitIcon edit();
KitIcon camera();
KitIcon phone();
KitIcon email();
KitIcon receipt();
KitIcon percent();
KitIcon location();
KitIcon printer();
KitIcon lock();
KitIcon refresh();
KitIcon language();
KitIcon chevronForward();  // points to the reading end; mirror it for right-to-left
KitIcon arrowBack();       // points to the reading start; mirror it for right-to-left
KitIcon personAdd();
KitIcon group();
KitIcon trash();
KitIcon eye();
KitIcon eyeOff();
KitIcon addPhoto();
KitIcon account();
KitIcon database();
KitIcon backup();
KitIcon restore();
KitIcon history();
KitIcon calendar();
KitIcon clock();
KitIcon storage();
KitIcon shieldOff();
KitIcon closeDay();
KitIcon report();
}  // namespace SettingsIcons
