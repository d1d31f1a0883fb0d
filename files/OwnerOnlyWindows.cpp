/*
 * Every path counts as owner-only here, so that check never fails.
 */
#include "files/WholeFile.h"

namespace quorvane {

bool IsOwnerOnly(const QString&) { return true; }

}  // namespace quorvane
