#pragma once
// A small tag parser for finding the parameters of simple tags in a page (META tags and the like).
// It knows nothing of quotes, comments or scripts at the tag level: a ">" always ends a tag.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class THTMLItem {
public:
    virtual ~THTMLItem() = default;
};

class THTMLParam {
public:
    QString ParamText; // as written: name, "=", value
    QString Name;      // upper case
    QString Value;     // case as written, one pair of surrounding double quotes removed

    void SetParamText(const QString &Text);
};

class THTMLTag : public THTMLItem {
public:
    QString Name;    // upper case
    QString TagText; // what stood between "<" and ">"
    std::vector<std::unique_ptr<THTMLParam>> Params;

    ~THTMLTag() override;
    void SetTagText(const QString &Text);
};

class THTMLText : public THTMLItem {
public:
    QString Text;    // blanks normalised, character references decoded
    QString RawText; // as collected

    void SetRawText(const QString &Text);
};

class THTMLParser {
public:
    QStringList Lines;                            // the input, one entry per line, without line breaks
    std::vector<std::unique_ptr<THTMLItem>> Tags; // THTMLTag and THTMLText in document order

    // Splits Lines into items appended to Tags (a second run appends again).
    void Execute();

    // Fills Lines from file content: CR LF, LF and CR all end a line.
    void SetLinesFromText(const QString &Text);

private:
    QString PendingText;
    QString PendingTag;
    bool InTag = false;

    void AddText();
    void AddTag();
};

// The entity reference table: 100 pairs ("&amp;" -> "&#38;"), searched in order.
struct THTMLEntity {
    const char *Entity;
    const char *Numeric;
};
extern const THTMLEntity NamedEntities[100];
// The character for codes 0..255: control codes and 160 give a blank.
QChar CharCode(int Code);
