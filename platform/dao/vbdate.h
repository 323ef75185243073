#pragma once

// Whether the number is a moment of the calendar the program handles, 1.1.1 0:00:00 to
// 31.12.9999 23:59:59 (the date boxes take years below 100 too); another tool may have
// stored any number in a date column (1e300, infinity, NaN), and that is no date.
// vbDateToDateTime gives an invalid QDateTime for it.
bool vbJeDatum(double oleDate);
