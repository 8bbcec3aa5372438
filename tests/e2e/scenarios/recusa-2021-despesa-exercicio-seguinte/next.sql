-- include=entidade-2022
-- include=despesas-2022

/* In the next exercise the consumption material nature (fichas 206 and 203) has no code. */
UPDATE TABCATEC SET CONTA_MERAX = NULL WHERE DB = 1 AND CATEC = '3339030';
