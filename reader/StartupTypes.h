#pragma once
// What the main window's start-up, settings, voices and language section needs to be declared.

#include "ReaderSettings.h"
#include "siLang.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

class TMenuItem;
