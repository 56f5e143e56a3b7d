{ Customer entry: paints the form drawn in form.scr with the procedure that
  panelpas writes into form.inc, then reads each data field in turn.

  Build, in the folder that holds form.inc:
    fpc -Mtp -FE. path/to/formentry.pas
  Run, on a UTF-8 terminal:
    panel run ./formentry }
program FormEntry;

uses Crt;

{$I form.inc}

const
  FieldCount = 11;
  { Column, row and width of each data field, copied from the comments at
    the end of formScreen in form.inc. }
  FieldColumn: array[1..FieldCount] of Byte = (21, 52, 21, 21, 21, 27, 21, 52, 21, 52, 21);
  FieldRow: array[1..FieldCount] of Byte = (4, 4, 6, 7, 8, 8, 9, 9, 11, 11, 12);
  FieldWidth: array[1..FieldCount] of Byte = (6, 8, 30, 30, 5, 24, 15, 15, 8, 3, 50);

var
  Entry: array[1..FieldCount] of string;
  Field: Integer;

begin
  ClrScr;
  formScreen;
  for Field := 1 to FieldCount do
  begin
    GoToXY(FieldColumn[Field], FieldRow[Field]);
    ReadLn(Entry[Field]);
    { A longer entry would run over the form: show what the field holds. }
    Entry[Field] := Copy(Entry[Field], 1, FieldWidth[Field]);
  end;
  GoToXY(1, 18);
  WriteLn('Customer ', Entry[1], ', ', Entry[3], ', entered.');
end.
