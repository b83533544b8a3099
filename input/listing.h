// Edit > List: each listed element's report in a message box.
#pragma once

// Has the model's listings shown here; called once at start-up.
void ListenToListings();
