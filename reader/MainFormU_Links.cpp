// Links in the text, dropped text, the sample documents and the Help menu.

#include "MainFormU.h"

#include "ui/Menus.h"

void TfrmMain::CreateMenusHelp()
{
}
