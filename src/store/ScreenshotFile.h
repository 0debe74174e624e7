#pragma once
#include <string>

class TBitmap;

// Saves a picture the player asked for (F12) as the next free pimbrook-NNN.png in the user's
// pictures folder and says the path on standard output (or the failure on standard error).
// Returns the short note for the window ("Saved /home/ana/Bilder/pimbrook-001.png").
std::string saveScreenshotPicture(const TBitmap& picture);
