/*
 * Keeps one process-wide hook in a function-local static that atStep calls when set; each
 * setStepHook call replaces the previous hook.
 */
#include "platform/TestSteps.h"

namespace platform::detail {

namespace {
StepHook& hook() {
  static StepHook h;
  return h;
}
}  // namespace

void setStepHook(StepHook h) { hook() = std::move(h); }

void setStepHook(Step only, StepHook h) {
  // An empty hook clears whatever hook was set, for every step.
  if (!h) return setStepHook(StepHook());
  setStepHook([only, h = std::move(h)](const StepAt& at) {
    if (at.step == only) h(at);
  });
}

void atStep(Step step, int folderFd, const QByteArray& name, const QByteArray& other) {
  if (hook()) hook()(StepAt{step, folderFd, name, other});
}

}  // namespace platform::detail
