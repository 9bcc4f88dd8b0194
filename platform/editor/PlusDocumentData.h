#pragma once
// Inside the editor's document model (PlusDocument*.cpp): the highlighting record each paragraph
// carries.

#include "editor/PlusMemoTypes.h"

#include <QTextBlockUserData>
#include <cstdint>
#include <vector>

// Highlighting of one paragraph, kept with its block so that it follows the block through edits.
class TPlusParData : public QTextBlockUserData {
public:
    // Runs and change points hold for the paragraph's text while Generation is current and no
    // edit touched the paragraph since.
    quint32 Generation = 0;
    bool Dirty = true;
    // Syntax colours hold for PreviousState while SyntaxGeneration is current.
    quint32 SyntaxGeneration = 0;
    int PreviousState = -1;
    int State = -1;
    // The layout shows the current runs and syntax colours.
    bool Shown = false;
    bool HasFormats = false; // the layout carries formats of ours
    bool Shared = false;     // the one record of every paragraph not loaded yet that has no runs
    std::vector<TPlusFormatRun> Syntax;
    TPlusRuns Runs;
    std::vector<TPlusChangePoint> Points;
};

// Marks a paragraph whose highlighting record has not been looked up yet.
inline QTextBlockUserData *const kDataUnknown = reinterpret_cast<QTextBlockUserData *>(std::uintptr_t(1));
