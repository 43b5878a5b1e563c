// The templates of the correlation panes' settings pages: 486 "ｶｰｿﾙ", 487 "表示", 488
// "FFTﾊﾟﾗﾒｰﾀ" and 489 "ﾌﾟﾛｯﾄ", registered with the other dialog templates.
#pragma once

void RegisterCorrelationDialogs();
