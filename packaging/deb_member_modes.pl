#!/usr/bin/perl
# deb_member_modes.pl FILE.deb: gives every member of the package's ar
# archive (debian-binary, control.tar.*, data.tar.*) the mode 0644. cpack
# writes each member's mode as the file it packed had it, which is the
# umask's doing, so two packers with two umasks would give two packages.
use strict;
use warnings;

my $path = shift or die "usage: deb_member_modes.pl FILE.deb\n";
open(my $deb, '+<:raw', $path) or die "$path: $!\n";
my $magic;
read($deb, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$path: not an ar archive\n";
my $offset = 8;
my $header;
while (read($deb, $header, 60) == 60) {
  # name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n" 2
  substr($header, 58, 2) eq "`\n" or die "$path: a damaged member header at byte $offset\n";
  my $size = substr($header, 48, 10) =~ s/ +$//r;
  $size =~ /^\d+$/ or die "$path: a member without a size at byte $offset\n";
  seek($deb, $offset + 40, 0) or die "$path: $!\n";
  print $deb sprintf('%-8s', '100644') or die "$path: $!\n";
  $offset += 60 + $size + ($size % 2);
  seek($deb, $offset, 0) or die "$path: $!\n";
}
close($deb) or die "$path: $!\n";
