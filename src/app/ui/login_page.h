#pragma once

class QWidget;

// The login page of the root view: the first page, the page the idle lock
// and every logout return to.
QWidget* makeLoginPage();
