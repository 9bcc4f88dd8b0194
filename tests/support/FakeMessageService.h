#pragma once
// Message boxes recorded instead of shown, with scripted answers:
//     TFakeMessageService boxes;             // installs itself, restores the previous on scope exit
//     boxes.Answers << mrNo;                 // scripted results, first box first
//     ... run the code ...
//     QCOMPARE(boxes.Shown.size(), 1);
//     QCOMPARE(boxes.Shown[0].Text, "Search string not found");
// Without a scripted answer the fake answers the box's default button (see DefaultResult).

#include "ui/MessageService.h"

#include <QList>
#include <functional>

class TFakeMessageService : public TMessageService {
public:
    TFakeMessageService();
    ~TFakeMessageService() override;
    int Show(const TMessageBoxRequest &request) override;

    QList<TMessageBoxRequest> Shown;
    QList<int> Answers;
    // Runs inside Show, before it returns (e.g. to look at the state the box is shown in).
    std::function<void(const TMessageBoxRequest &)> OnShow;

private:
    TMessageService *FPrevious;
};
