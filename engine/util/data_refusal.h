#pragma once
// One line on stderr for each data file the game found but could not use,
// naming the file and why, so that a broken picture, sound or stage is not
// lost without a word. A file is reported once, however often it is loaded
// again; a file that is simply missing is not reported here.
void ReportRefusedData(const char* path, const char* reason);
