/* Columns the field relation screen reads that the budget tables lack so far: the
   ficha's application code within its group (DESDIS.VINGRUPO + VINCODIGO). Added only
   when missing, so a later script adding the same column for the generation meets no
   clash in this order either. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'DESDIS' AND RDB$FIELD_NAME = 'VINCODIGO')) THEN
        EXECUTE STATEMENT 'ALTER TABLE DESDIS ADD VINCODIGO VARCHAR(4)';
END^
SET TERM ; ^
