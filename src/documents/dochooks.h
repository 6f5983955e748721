#pragma once

// Plugs the documents into the main window: the three information documents behind the side
// links, the print sequence behind "Друк документів" and the filling of the document-set page of
// step 310.
void InstallDocumentHooks();
