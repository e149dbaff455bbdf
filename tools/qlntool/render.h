#pragma once
// qlntool render FILE OUT.png [--dpi N]: the chart's pages at Actual Size as
// a picture, N pixels per inch (96 unless given).
int QLT_Render(int argc, char** argv);
