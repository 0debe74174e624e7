#pragma once

// On a machine with no sound card, libasound writes its own lines ("ALSA lib confmisc.c...
// cannot find card '0'") to the terminal while SDL looks for a device; the game already says
// in one line that it is silent. This turns those lines off when libasound is there, by
// loading it at run time: the game does not link ALSA, and runs without it.
void quietAlsaLibrary();
