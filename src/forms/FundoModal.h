#pragma once
// Modal display over the dimmed backdrop, up to five levels deep.
class TForm;

// Shows `dialog` modally over the first free backdrop level and answers its
// modal result; 0 without showing anything when all five levels are in use.
// The dialog stays the caller's to read and free. What the dialog raises is raised here,
// once the backdrop has ended and its level is free again.
int MostraFundoModal(TForm *dialog);
