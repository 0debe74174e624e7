#pragma once

// The largest whole-number scale at which a width x height picture (plus a title bar) fits
// comfortably in a usable desktop area of usableW x usableH; never below 1.
int fittingScale(int width, int height, int usableW, int usableH);
// The scale after `current` when the player steps through them: 1, 2, ... largest, then 1.
int nextScale(int current, int largest);
