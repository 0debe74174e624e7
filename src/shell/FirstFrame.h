#pragma once

class TBitmap;
class ZelkStatusBar;

// The pictures a stage starts with, drawn from the loaded world (theStageMap, theActorList,
// theItemMap). The stage intro shows them, and so does the stage editor.
//
// The ground: the stage's tiles and the status band under them.
void drawStageGround(TBitmap& ground);
// The first frame: the ground, the actors standing at their start cells, the items lying in
// their cells (drawn over the actors) and the status bar at time 0.
void drawFirstFrame(TBitmap& frame, const TBitmap& ground, ZelkStatusBar& statusBar);
