#pragma once
// HTML colouring for the editor: brackets, tag names (known and unknown), attributes and their
// values, comments, script tags and their content, and character references. Addresses are the
// editor's URL highlighter's, drawn over these colours.

#include "editor/PlusHighlight.h"

#include <QTextCharFormat>
#include <vector>

enum class THtmlElement {
    Bracket,
    DefaultText,
    HtmlKeyword,
    HtmlTag,
    HtmlComment,
    HtmlAttribute,
    HtmlAttributeValue,
    ScriptTag,
    ScriptContent,
    SpecialChars,
    UnknownTag,
    Count
};

struct THtmlElementRun {
    int Start = 0;
    int Length = 0;
    THtmlElement Element = THtmlElement::DefaultText;
};

class THtmlHighlighterU : public IPlusSyntaxHighlighter {
public:
    THtmlHighlighterU();

    bool XMLSyntax = false;
    QTextCharFormat Styles[int(THtmlElement::Count)];
    QTextCharFormat &Style(THtmlElement e) { return Styles[int(e)]; }

    void HighlightParagraph(const QString &text, int previousState, std::vector<TPlusFormatRun> &formats,
                            int &state) override;

    // The elements of one line, given the state the line before left (-1 before the first);
    // returns the state this line leaves.
    static int Classify(const QString &Text, int PreviousState, std::vector<THtmlElementRun> &Runs);
};
