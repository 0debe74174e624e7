#pragma once

class TBitmap;

// Saves a picture the player asked for (F12) as the next free pimbrook-NNN.png in the user's
// pictures folder and says the path on standard output (or the failure on standard error).
void saveScreenshotPicture(const TBitmap& picture);
