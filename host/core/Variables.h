// The system variables.
#pragma once

namespace korvel {

void resetVariables();

} // namespace korvel
