#pragma once
// For Designer forms that name the promoted class's header without its folder.
#include "ui/SpeedButton.h"
