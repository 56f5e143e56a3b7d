{ PanelForm: data entry in the fields of a form, for the field data that
  `panel generate --fields=form` writes.  Free Pascal (-Mtp) and Turbo
  Pascal 7; the text is code page 437. }
unit PanelForm;

interface

type
  { One field of a form: its width, its first cell (from 1), its mask and
    its name.  In the mask, 9 takes a digit, A or a a letter, X, x or _
    any character; its other characters are literals, shown and skipped.
    A mask with none of these takes any character in every place. }
  TPanelField = record
    Width, Column, Row: Integer;
    Mask: string[80];
    Name: string[40];
  end;

{ Lets the user fill in the fields; Values[I] holds the initial text of
  Fields[I] and, on return, its text as shown, literals included and
  trailing blanks dropped ('' when no place holds a character).  True when
  the user accepts the form (Enter in the last field, or F10), False when
  the user cancels it (Esc). }
function EditForm(const Fields: array of TPanelField; var Values: array of string): Boolean;

implementation

uses Crt{$IFDEF UNIX}, BaseUnix{$ENDIF};

const
  PlaceLiteral = 0;
  PlaceDigit = 1;
  PlaceLetter = 2;
  PlaceAny = 3;
  Widest = 80;
  { The keys as ReadKey gives them; the scan codes follow a #0. }
  KeyBackspace = #8;
  KeyTab = #9;
  KeyEnter = #13;
  KeyEsc = #27;
  ScanShiftTab = #15;
  ScanF10 = #68;
  ScanHome = #71;
  ScanUp = #72;
  ScanLeft = #75;
  ScanRight = #77;
  ScanEnd = #79;
  ScanDown = #80;
  ScanInsert = #82;
  ScanDelete = #83;

var
  { Keys read ahead and given back: Free Pascal's Crt on Linux gives
    Shift-Tab's sequence ESC [ Z as Z, [ and ESC. }
  Pending: string[8];

function NextKey: Char;
begin
  if Length(Pending) > 0 then
  begin
    NextKey := Pending[1];
    Delete(Pending, 1, 1);
  end
  else
    NextKey := ReadKey;
end;

function KeyWaiting: Boolean;
begin
  KeyWaiting := (Length(Pending) > 0) or KeyPressed;
end;

{ The next key: Extended with its scan code in Key for a key without a
  character, else the character. }
procedure ReadFormKey(var Extended: Boolean; var Key: Char);
var
  Second, Third: Char;
begin
  Extended := False;
  Key := NextKey;
  if Key = #0 then
  begin
    Extended := True;
    Key := NextKey;
  end
  else if (Key = 'Z') and KeyWaiting then
  begin
    Second := NextKey;
    if (Second = '[') and KeyWaiting then
    begin
      Third := NextKey;
      if Third = KeyEsc then
      begin
        Extended := True;
        Key := ScanShiftTab;
      end
      else
        Pending := Second + Third + Pending;
    end
    else
      Pending := Second + Pending;
  end;
end;

{ Free Pascal's Crt on Unix counts a bell written through it as a column
  the cursor moved, and would then place the cursor wrong; there the bell
  goes to the terminal directly. }
procedure Bell;
{$IFDEF UNIX}
const
  BellByte: Char = #7;
begin
  fpWrite(1, BellByte, 1);
end;
{$ELSE}
begin
  Write(#7);
end;
{$ENDIF}

function HasPlaces(const Mask: string): Boolean;
var
  I: Integer;
begin
  HasPlaces := False;
  for I := 1 to Length(Mask) do
    if Mask[I] in ['9', 'A', 'a', 'X', 'x', '_'] then HasPlaces := True;
end;

function WidthOf(const Field: TPanelField): Integer;
begin
  if Field.Width < 0 then WidthOf := 0
  else if Field.Width > Widest then WidthOf := Widest
  else WidthOf := Field.Width;
end;

{ What position At (from 1) of the field takes. }
function KindAt(const Field: TPanelField; At: Integer): Integer;
begin
  if not HasPlaces(Field.Mask) then KindAt := PlaceAny
  else if At > Length(Field.Mask) then KindAt := PlaceLiteral
  else
    case Field.Mask[At] of
      '9': KindAt := PlaceDigit;
      'A', 'a': KindAt := PlaceLetter;
      'X', 'x', '_': KindAt := PlaceAny;
    else
      KindAt := PlaceLiteral;
    end;
end;

{ Code page 437's letters: ASCII, and the accented Latin letters. }
function Takes(Kind: Integer; C: Char): Boolean;
begin
  if (C < ' ') or (C = #127) then Takes := False
  else
    case Kind of
      PlaceDigit: Takes := C in ['0'..'9'];
      PlaceLetter: Takes := C in ['A'..'Z', 'a'..'z', #128..#154, #160..#165, #225];
      PlaceAny: Takes := True;
    else
      Takes := False;
    end;
end;

{ The first place after At, or 0. }
function NextPlace(const Field: TPanelField; At: Integer): Integer;
begin
  NextPlace := 0;
  Inc(At);
  while At <= WidthOf(Field) do
  begin
    if KindAt(Field, At) <> PlaceLiteral then
    begin
      NextPlace := At;
      Exit;
    end;
    Inc(At);
  end;
end;

{ The last place before At, or 0. }
function PreviousPlace(const Field: TPanelField; At: Integer): Integer;
begin
  PreviousPlace := 0;
  Dec(At);
  while At >= 1 do
  begin
    if KindAt(Field, At) <> PlaceLiteral then
    begin
      PreviousPlace := At;
      Exit;
    end;
    Dec(At);
  end;
end;

function FirstPlace(const Field: TPanelField): Integer;
var
  At: Integer;
begin
  At := NextPlace(Field, 0);
  if At = 0 then At := 1;
  FirstPlace := At;
end;

procedure ShowField(const Field: TPanelField; const Text: string);
begin
  GoToXY(Field.Column, Field.Row);
  Write(Text);
end;

{ The field's text as shown: the initial text, and past its end the mask's
  literals and blanks. }
procedure StartText(const Field: TPanelField; var Text: string);
var
  At: Integer;
begin
  if Length(Text) > WidthOf(Field) then Text := Copy(Text, 1, WidthOf(Field));
  for At := Length(Text) + 1 to WidthOf(Field) do
    if (KindAt(Field, At) = PlaceLiteral) and (At <= Length(Field.Mask)) then
      Text := Text + Field.Mask[At]
    else
      Text := Text + ' ';
end;

{ What the caller gets back: no trailing blanks, and nothing at all when
  no place holds a character. }
procedure FinishText(const Field: TPanelField; var Text: string);
var
  At: Integer;
  Typed: Boolean;
begin
  Typed := False;
  for At := 1 to Length(Text) do
    if (KindAt(Field, At) <> PlaceLiteral) and (Text[At] <> ' ') then Typed := True;
  if not Typed then Text := ''
  else
    while (Length(Text) > 0) and (Text[Length(Text)] = ' ') do Delete(Text, Length(Text), 1);
end;

{ Moves each typed character after place At one place to the left, into At
  first; a character that the new place does not take gives a blank. }
procedure RemoveAt(const Field: TPanelField; var Text: string; At: Integer);
var
  Next: Integer;
begin
  Next := NextPlace(Field, At);
  while Next > 0 do
  begin
    if (Text[Next] = ' ') or Takes(KindAt(Field, At), Text[Next]) then Text[At] := Text[Next]
    else Text[At] := ' ';
    At := Next;
    Next := NextPlace(Field, At);
  end;
  Text[At] := ' ';
end;

{ Moves the characters from place At on one place to the right; the last
  place's character is lost. }
procedure OpenAt(const Field: TPanelField; var Text: string; At: Integer);
var
  Last, Before: Integer;
begin
  Last := PreviousPlace(Field, WidthOf(Field) + 1);
  while Last > At do
  begin
    Before := PreviousPlace(Field, Last);
    if (Text[Before] = ' ') or Takes(KindAt(Field, Last), Text[Before]) then Text[Last] := Text[Before]
    else Text[Last] := ' ';
    Last := Before;
  end;
end;

{ The place after the field's last character, or just past its end. }
function EndOf(const Field: TPanelField; const Text: string): Integer;
var
  At, After: Integer;
begin
  At := PreviousPlace(Field, WidthOf(Field) + 1);
  After := 0;
  while (At > 0) and (Text[At] = ' ') do
  begin
    After := At;
    At := PreviousPlace(Field, At);
  end;
  if At = 0 then EndOf := FirstPlace(Field)
  else if After > 0 then EndOf := After
  else EndOf := WidthOf(Field) + 1;
end;

function EditForm(const Fields: array of TPanelField; var Values: array of string): Boolean;
var
  Current, Count, At, I, Move, Before, After: Integer;
  Extended, Insert, Done, Accepted: Boolean;
  Key: Char;
begin
  Count := High(Fields) + 1;
  if High(Values) + 1 < Count then Count := High(Values) + 1;
  EditForm := True;
  if Count <= 0 then Exit;
  for I := 0 to Count - 1 do
  begin
    StartText(Fields[I], Values[I]);
    ShowField(Fields[I], Values[I]);
  end;
  Current := 0;
  At := FirstPlace(Fields[0]);
  Insert := False;
  Done := False;
  Accepted := False;
  repeat
    Move := 0;
    GoToXY(Fields[Current].Column + At - 1, Fields[Current].Row);
    ReadFormKey(Extended, Key);
    if Extended then
      case Key of
        ScanLeft:
          begin
            Before := PreviousPlace(Fields[Current], At);
            if Before > 0 then At := Before;
          end;
        ScanRight:
          if At <= WidthOf(Fields[Current]) then
          begin
            After := NextPlace(Fields[Current], At);
            if After > 0 then At := After else At := WidthOf(Fields[Current]) + 1;
          end;
        ScanHome: At := FirstPlace(Fields[Current]);
        ScanEnd: At := EndOf(Fields[Current], Values[Current]);
        ScanDelete:
          if At <= WidthOf(Fields[Current]) then
          begin
            RemoveAt(Fields[Current], Values[Current], At);
            ShowField(Fields[Current], Values[Current]);
          end;
        ScanInsert: Insert := not Insert;
        ScanDown: Move := 1;
        ScanUp, ScanShiftTab: Move := -1;
        ScanF10:
          begin
            Done := True;
            Accepted := True;
          end;
      end
    else if Key = KeyEsc then Done := True
    else if Key = KeyTab then Move := 1
    else if Key = KeyEnter then
    begin
      if Current = Count - 1 then
      begin
        Done := True;
        Accepted := True;
      end
      else
        Move := 1;
    end
    else if (Key = KeyBackspace) or (Key = #127) then
    begin
      Before := PreviousPlace(Fields[Current], At);
      if Before > 0 then
      begin
        RemoveAt(Fields[Current], Values[Current], Before);
        At := Before;
        ShowField(Fields[Current], Values[Current]);
      end;
    end
    else if (Key >= ' ') and (At <= WidthOf(Fields[Current])) and
      Takes(KindAt(Fields[Current], At), Key) then
    begin
      if Insert then OpenAt(Fields[Current], Values[Current], At);
      Values[Current][At] := Key;
      ShowField(Fields[Current], Values[Current]);
      At := NextPlace(Fields[Current], At);
      if At = 0 then Move := 1;
    end
    else if Key >= ' ' then
      Bell;
    if Move <> 0 then
    begin
      Current := (Current + Move + Count) mod Count;
      At := FirstPlace(Fields[Current]);
    end;
  until Done;
  for I := 0 to Count - 1 do FinishText(Fields[I], Values[I]);
  EditForm := Accepted;
end;

begin
  Pending := '';
end.
