#pragma once
// The tree walk of the run step's own recursive steps (unlock, extended
// attributes, access lists): the shared walker, from the held item down,
// never entering or following a link. Each item met, the top first and links
// included (the steps leave links alone), is handed to the step by the
// descriptor of its folder and its name there (the top by its own descriptor).

#include "tools/btmod/ExecutionPerm.h"

namespace Btmod {

ParcoursArbre parcoursArbre();

}  // namespace Btmod
