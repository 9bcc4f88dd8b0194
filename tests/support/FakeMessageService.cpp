/*
 * Records each request, runs the optional hook, then returns the next scripted answer or the box's
 * default.
 */
#include "FakeMessageService.h"

TFakeMessageService::TFakeMessageService() : FPrevious(lq::SetMessageService(this)) {}

TFakeMessageService::~TFakeMessageService() { lq::SetMessageService(FPrevious); }

int TFakeMessageService::Show(const TMessageBoxRequest &request)
{
    Shown << request;
    if (OnShow)
        OnShow(request);
    return Answers.isEmpty() ? DefaultResult(request) : Answers.takeFirst();
}
