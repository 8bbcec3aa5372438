-- include=entidade-2022
-- include=receitas-2022

/* A FUNDEB deduction of the FPM ficha not related to any code. */
INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX) VALUES (1, 3, '9517115101', '9517115101', NULL);
