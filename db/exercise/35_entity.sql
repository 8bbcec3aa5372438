/* Laws of the budget cycle that the entity context reads (initial PPA and LDO laws).
   Created only when missing, so a fuller definition from another script wins. */
SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AUTORCAM')) THEN
        EXECUTE STATEMENT
            'CREATE TABLE AUTORCAM (' ||
            ' PK_AUTORCAM INTEGER NOT NULL,' ||
            ' DB INTEGER,' ||
            ' TIPOLEI VARCHAR(3),' ||
            ' LEI VARCHAR(30),' ||
            ' DATA DATE,' ||
            ' DESCRICAO VARCHAR(255),' ||
            ' CONSTRAINT PK_AUTORCAM PRIMARY KEY (PK_AUTORCAM))';
END^

SET TERM ; ^
