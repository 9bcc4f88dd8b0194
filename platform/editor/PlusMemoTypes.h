#pragma once
// Small value types shared by the editor's document model, its navigators and its widget.

#include <QtGlobal>
#include <QColor>
#include <vector>

// Font style bits of a style byte; the top bit marks runs made by the highlighting.
enum : quint8 {
    pmsBold = 0x01,
    pmsItalic = 0x02,
    pmsUnderline = 0x04,
    pmsStrikeOut = 0x08,
    pmsHighlight = 0x80,
};

// The style of a run: its style byte and its context (a signed 16-bit number).
struct TPlusStyleRecord {
    quint8 Style = 0;
    qint16 Context = 0;

    bool Highlighted() const { return (Style & pmsHighlight) != 0; }
    // A record whose style byte is 0 carries no context.
    int ContextValue() const { return Style == 0 ? 0 : Context; }
    bool operator==(const TPlusStyleRecord &o) const { return Style == o.Style && Context == o.Context; }
};

// A change point: from Offset (within its paragraph) on, Record is in force.
struct TPlusChangePoint {
    int Offset = 0;
    TPlusStyleRecord Record;
    bool operator==(const TPlusChangePoint &o) const { return Offset == o.Offset && Record == o.Record; }
};

// One highlighted run of a paragraph with what the display needs of it.
struct TPlusRun {
    int Start = 0; // offset within the paragraph
    int Length = 0;
    TPlusStyleRecord Record;
    QColor Fore;    // invalid: the editor's own colour
    QColor Back;    // invalid: no background of its own
    int Cursor = 0; // Qt::CursorShape + 1; 0 for the default cursor
    bool operator==(const TPlusRun &o) const
    {
        return Start == o.Start && Length == o.Length && Record == o.Record && Fore == o.Fore
               && Back == o.Back && Cursor == o.Cursor;
    }
};
using TPlusRuns = std::vector<TPlusRun>;

// Keyword options.
enum : int {
    kwCaseSensitive = 1,
    kwWholeWordsOnly = 2,
};

// Editor options (a set of flags).
enum TPlusMemoOption : unsigned {
    pmoWindowsSelColors = 1u << 0, // the selection shows in SelBackColor/SelTextColor, focused or not
    pmoWrapCaret = 1u << 1,
    pmoInsertKeyActive = 1u << 2,
    pmoWideOverwriteCaret = 1u << 3,
    pmoAutoScrollBars = 1u << 4,
    pmoFullLineSelect = 1u << 5,
    pmoBlockSelection = 1u << 6,
};
using TPlusMemoOptions = unsigned;
