#include "platform/TestSteps.h"

namespace platform::detail {

namespace {
StepHook& hook() {
  static StepHook h;
  return h;
}
}  // namespace

void setStepHook(StepHook h) { hook() = std::move(h); }

void atStep(Step step, int folderFd, const QByteArray& name, const QByteArray& other) {
  if (hook()) hook()(StepAt{step, folderFd, name, other});
}

}  // namespace platform::detail
