#pragma once
#include "platform/picture/Color.h"

// Where the editor draws: the stage at the very place the game shows it, the panel to its right.
namespace editor::layout {

constexpr int WindowWidth = 800, WindowHeight = 432;
constexpr int CellW = 32, CellH = 24;
// A cell's chip covers its own band and the band below; its lower half, the ground the cell
// stands for, lies one band down. The top band shows only the top walls rising.
constexpr int GroundTop = CellH;
constexpr int StageWidth = 512, StageBottom = GroundTop + 16 * CellH;  // the status band starts there

constexpr int PanelLeft = 512, PanelWidth = WindowWidth - PanelLeft;
constexpr int TabsTop = 20, TabHeight = 18, TabWidth = PanelWidth / 4;
constexpr int ListTop = 42, RowHeight = 48, ListRows = 4, ColumnWidth = PanelWidth / 2;
constexpr int ListBottom = ListTop + RowHeight * ListRows;

constexpr int TextHeight = 12;
constexpr int LineHeight = 14;

// Colours in the game's 0x00BBGGRR form.
constexpr TColor Background = 0x30241E;
constexpr TColor Heading = 0x633F0C;  // the status band's dark blue
constexpr TColor Highlight = 0x8A5C2F;
constexpr TColor Text = 0xFFFFFF;
constexpr TColor Dim = 0xC8B8A8;
constexpr TColor Bad = 0x6A6AFF;
constexpr TColor Good = 0x78D878;
constexpr TColor Cursor = 0x40E0FF;

}  // namespace editor::layout
