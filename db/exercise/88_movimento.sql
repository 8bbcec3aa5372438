/* What the chart-of-accounts engine's movement question reads: whether an entity unit is
   open for the exercise (diary opening, extinction and start dates of TABEMPRESA) and,
   for a month, the ledger lines (ORDCAI, by account and account detail of DESCON and
   DESCON_DETALHE), commitments, liquidations, budget changes (DESALD by posting number)
   and revenue entries (RECALP). Created or added only when missing, as in
   88_verificacoes.sql. */

/* ABERTURA_DIARIO 'S' (or null): the unit keeps a diary in the exercise. */
EXECUTE PROCEDURE MERAX_GARANTE_COLUNA('TABEMPRESA', 'ABERTURA_DIARIO', 'CHAR(1)');
EXECUTE PROCEDURE MERAX_GARANTE_COLUNA('TABEMPRESA', 'DATA_EXT', 'DATE');
EXECUTE PROCEDURE MERAX_GARANTE_COLUNA('TABEMPRESA', 'DATA_INICIO', 'DATE');

/* Ledger lines: posting number, account and its detail, date, debit and credit. */
EXECUTE PROCEDURE MERAX_GARANTE_TABELA('ORDCAI',
    'REG INTEGER, FICHA INTEGER, CONTA VARCHAR(20), CONTAD INTEGER, DTLAN DATE, '
    || 'DEBIT NUMERIC(18,2) DEFAULT 0, CREDI NUMERIC(18,2) DEFAULT 0');

/* Budget changes: the posting number. */
EXECUTE PROCEDURE MERAX_GARANTE_COLUNA('DESALD', 'NLANC', 'INTEGER');

/* Revenue entries of the fichas: posting number, date and value. */
EXECUTE PROCEDURE MERAX_GARANTE_TABELA('RECALP',
    'NLANC INTEGER, FICHA INTEGER NOT NULL, DTLAN DATE, VALOR NUMERIC(18,2) DEFAULT 0');

COMMIT;
