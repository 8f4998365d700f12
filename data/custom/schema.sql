-- The tables of Custom.db. Ids only grow (AUTOINCREMENT): the item order is the id order.
CREATE TABLE tblCustomType (Type_ID INTEGER PRIMARY KEY AUTOINCREMENT, Custom_Type TEXT NOT NULL COLLATE NOCASE);
CREATE TABLE tblCustom (Custom_ID INTEGER PRIMARY KEY AUTOINCREMENT, Custom_Type INTEGER NOT NULL, Custom_Desc TEXT, Custom_Begin TEXT, Custom_End TEXT);
CREATE INDEX idxCustomGroup ON tblCustom (Custom_Type);
