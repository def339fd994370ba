#pragma once
// The local clock, as the game reads it (Services::CurrentSecond).

// The seconds, 0 to 59, of the current local time of day.
int LocalSecond();
