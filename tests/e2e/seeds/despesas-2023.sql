/* The expense seed with the budget changes and movements of 2023. */
-- include=despesas
-- include=movimentos-despesa-2023
