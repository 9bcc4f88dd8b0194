#pragma once
// A label for a status bar panel: one line of text that never widens the bar. It shows as much of its
// text as its width holds, cut in the middle, and cuts it again whenever its width changes; the
// whole text is its tooltip.
//
//     panel->SetText(message);      // text() stays the whole message

#include <QLabel>

class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The whole text, also as the tooltip.
    void SetText(const QString &Text);
    // What the panel shows at its present width.
    QString DisplayedText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};
