// The poll with which a long drawing loop lets the user break it off. User-interface thread.
#pragma once

// Takes the next waiting key-down out of the queue: 1 when it was Escape, else 0. A key-down of
// another key that the poll takes is consumed.
int PollEscapeKey();
