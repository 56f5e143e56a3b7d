{ Customer entry with the field data of panel generate: paints the form
  drawn in form.scr and reads each data field in turn, taking the fields'
  places from formFields in formdata.inc instead of numbers copied by hand.

  Build, in the folder that holds form.scr and form.ent:
    panel generate --lang=pascal -o formdata.inc form
    fpc -Mtp -FE. path/to/fieldentry.pas
  Run, on a UTF-8 terminal:
    panel run ./fieldentry }
program FieldEntry;

uses Crt;

{$I formdata.inc}

var
  Entry: array[1..formFieldCount] of string;
  Field: Integer;

begin
  ClrScr;
  formScreen;
  for Field := 1 to formFieldCount do
    with formFields[Field] do
    begin
      GoToXY(Column, Row);
      ReadLn(Entry[Field]);
      { A longer entry would run over the form: keep what the field holds. }
      Entry[Field] := Copy(Entry[Field], 1, Width);
    end;
  GoToXY(1, 18);
  WriteLn('Customer ', Entry[1], ', ', Entry[3], ', entered.');
end.
