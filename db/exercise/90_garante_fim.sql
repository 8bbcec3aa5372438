/* The helpers of 87_garante.sql have done their work: no database keeps them (they run
   DDL), and they are gone before the keys and grants are given. */
DROP PROCEDURE MERAX_GARANTE_TABELA;
DROP PROCEDURE MERAX_GARANTE_COLUNA;
COMMIT;
