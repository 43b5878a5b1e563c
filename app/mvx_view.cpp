#include "app/mvx_view.h"

#include "platform/dc.h"

void CMvxView::OnDraw(CDC* dc) {
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(client, RGB(255, 255, 255));
}
