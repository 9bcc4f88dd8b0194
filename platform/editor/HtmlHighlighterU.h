#pragma once
// HTML colouring for an editor's document: brackets, tag names (known and unknown), attributes
// and their values, comments, script tags and their content, character references, and web,
// mail, news and file addresses underlined in their own colours.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

enum class THtmlElement {
    Bracket, DefaultText, HtmlKeyword, HtmlTag, HtmlComment, HtmlAttribute, HtmlAttributeValue,
    ScriptTag, ScriptContent, SpecialChars, UnknownTag, Count
};

enum class THtmlUrlKind { None, Web, Mail, News, File, Other };

class THtmlHighlighterU : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit THtmlHighlighterU(QTextDocument *Document);

    bool XMLSyntax = false;
    QTextCharFormat Styles[int(THtmlElement::Count)];
    QTextCharFormat UrlStyles[6];
    QTextCharFormat &Style(THtmlElement e) { return Styles[int(e)]; }

    // The address at a position of a text line and its kind (None when there is none).
    static THtmlUrlKind UrlAt(const QString &Line, int Pos, QString *Url = nullptr, int *Start = nullptr,
                              int *Length = nullptr);
    // The element that colours a character, as the last highlighting run left it (for tests).
    THtmlElement ElementAt(const QTextBlock &Block, int Pos) const;

protected:
    void highlightBlock(const QString &Text) override;

private:
    void Mark(int Start, int Length, THtmlElement Element);
    void MarkUrls(const QString &Text, int From, int To);
    QVector<THtmlElement> FLast;
};
