// A page has no stop signals: the browser ends the game by closing the tab.
#include "platform/StopSignals.h"

std::string watchStopSignals() { return {}; }
int stopSignal() { return 0; }
