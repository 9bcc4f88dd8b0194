// Placeholders for handlers whose real definitions live in other files of the window and are not
// all there yet. They are weak: a real definition anywhere in the program replaces them.

#include "MainFormU.h"

#define LQ_PLACEHOLDER __attribute__((weak))

LQ_PLACEHOLDER void TfrmMain::CreateMenusStartup() {}
