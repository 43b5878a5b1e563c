// The names of the spectrum averaging modes, as the averaging dialog offers them and the spectrum
// CSV files state them.
#pragma once

// "" for a mode that has no name.
inline const char* AveragingModeName(int mode) {
    switch (mode) {
        case 0:
            return "ﾋﾟｰｸﾎｰﾙﾄﾞ";
        case 1:
            return "加算平均";
        case 2:
            return "指数化平均";
        default:
            return "";
    }
}
