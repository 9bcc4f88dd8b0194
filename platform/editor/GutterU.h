#pragma once
// A line-number gutter beside a text editor: numbers right-aligned, in their own colour and
// font, on their own background, following the editor's scrolling.

#include <QColor>
#include <QFont>
#include <QWidget>

class QTextEdit;

class TPlusGutterU : public QWidget {
    Q_OBJECT
public:
    explicit TPlusGutterU(QTextEdit *Memo, QWidget *Parent = nullptr);
    QTextEdit *Memo() const { return FMemo; }
    QColor NumberColor = Qt::blue;
    QColor BackColor = QColor(0xFF, 0xFF, 0xCC);
    QFont NumberFont = QFont(QStringLiteral("Arial"), 8);
    int MinWidth = 20;
    void Apply();
    // The first line shown and the number of lines the gutter numbers now.
    int FirstVisibleLine() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QTextEdit *FMemo;
};
