function files = noise_gallery(outdir, n)
%NOISE_GALLERY  Writes a gallery of PNG pictures made with the noise modules.
%   FILES = NOISE_GALLERY(OUTDIR) writes 512 x 512 pictures into the folder
%   OUTDIR, prints each file's name and the folder, and returns the names.
%   NOISE_GALLERY(OUTDIR, N) makes them N x N.
%
%     cellular_f1.png          CELLNOISE distance to the nearest point, F1
%     cellular_f2_minus_f1.png F2 - F1: dark on the borders between cells
%     cellular_ids.png         the nearest point's id as a colour per cell
%     simplex.png              SIMPLEX(X, Y, Z) on a plane
%     gradnoise.png            GRADNOISE(X, Y, Z) on a plane
%     simplex_fractal.png      6 octaves of SIMPLEX (lacunarity 2, gain 0.5)
%     gradnoise_fractal.png    6 octaves of GRADNOISE (lacunarity 2, gain 0.5)
%     cellular_fractal.png     3 octaves of CELLNOISE's F2 - F1
%     simplex_ridged.png       a ridged sum of 6 octaves of SIMPLEX
%     gradnoise_billow.png     a billow sum of 6 octaves of GRADNOISE
%     gradnoise_warped.png     6 octaves of GRADNOISE warped by SIMPLEX
%
%   A picture whose module is not on the path is left out, with a note.
%   The fractal sums (fBm, ridged, billow and warped) use NOISE_FRACTAL_SUM, which the build puts beside the
%   modules and the package installs with them.
%
%   See also CELLNOISE, SIMPLEX, GRADNOISE.

if nargin < 2
  n = 512;
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end

% The same stretch of space for every picture: 8 units across, in the
% plane z = 0.5 (off the lattice planes of the gradient noises).
[X, Y] = meshgrid((0:n - 1) * (8 / n));
Z = 0.5 * ones(n);

files = {};
if exist('cellnoise') == 3
  [D, ID] = cellnoise(2, 2 * X, 2 * Y, Z);   % 16 units across: 135 cells
  f1 = D(:, :, 1);
  f21 = D(:, :, 2) - D(:, :, 1);
  files{end + 1} = write(outdir, 'cellular_f1', ramp(f1 / 2, 'ice'));
  files{end + 1} = write(outdir, 'cellular_f2_minus_f1', ramp(min(f21 / 1.5, 1), 'ice'));
  files{end + 1} = write(outdir, 'cellular_ids', id_colours(ID(:, :, 1), f21));
  C = noise_fractal_sum(@cellnoise, 3, 2, 0.5, 2 * X, 2 * Y, Z, 'Output', 'difference');
  files{end + 1} = write(outdir, 'cellular_fractal', ramp(C / max(C(:)), 'ice'));
else
  printf('noise_gallery: cellnoise is not built; its pictures are left out\n');
end
for name = {'simplex', 'gradnoise'}
  name = name{1};
  if exist(name) ~= 3
    printf('noise_gallery: %s is not built; its pictures are left out\n', name);
    continue;
  end
  noise = str2func(name);
  V = noise(X, Y, Z);
  files{end + 1} = write(outdir, name, min(max((V + 1) / 2, 0), 1));
  F = noise_fractal_sum(noise, 6, 2, 0.5, X / 2, Y / 2, Z);
  files{end + 1} = write(outdir, [name '_fractal'], ramp((F / max(abs(F(:))) + 1) / 2, 'terrain'));
  switch name
    case 'simplex'
      R = noise_fractal_sum(noise, 6, 2, 0.5, X / 2, Y / 2, Z, 'Kind', 'ridged');
      files{end + 1} = write(outdir, 'simplex_ridged', ramp(R / max(R(:)), 'ice'));
    case 'gradnoise'
      B = noise_fractal_sum(noise, 6, 2, 0.5, X / 2, Y / 2, Z, 'Kind', 'billow');
      files{end + 1} = write(outdir, 'gradnoise_billow', ramp(B / max(B(:)), 'ice'));
      if exist('simplex') == 3
        W = noise_fractal_sum(noise, 6, 2, 0.5, X / 2, Y / 2, Z, 'Warp', @simplex, ...
                              'WarpAmount', 1.5);
        files{end + 1} = write(outdir, 'gradnoise_warped', ...
                               ramp((W / max(abs(W(:))) + 1) / 2, 'terrain'));
      end
  end
end
files = files';
printf('noise_gallery: %d pictures in %s\n', numel(files), outdir);
end

function file = write(outdir, name, picture)
file = fullfile(outdir, [name '.png']);
imwrite(uint8(round(255 * picture)), file);   % 8 bits per channel: small files
printf('%s\n', file);
end

% Values from 0 to 1 through a colour ramp, as an N x N x 3 picture.
function picture = ramp(values, name)
switch name
  case 'ice'
    stops = [0 0.02 0.03 0.10; 0.45 0.10 0.35 0.60; 0.8 0.60 0.85 0.95; 1 1 1 1];
  case 'terrain'
    stops = [0 0.05 0.10 0.35; 0.45 0.15 0.40 0.75; 0.5 0.85 0.80 0.55; ...
             0.55 0.30 0.60 0.25; 0.75 0.35 0.30 0.20; 0.9 0.60 0.55 0.50; 1 1 1 1];
end
values = min(max(values, 0), 1);
picture = zeros([size(values) 3]);
for c = 1:3
  picture(:, :, c) = interp1(stops(:, 1), stops(:, 1 + c), values);
end
end

% A light colour per cell from three bytes of its id, darkened on the borders.
function picture = id_colours(id, f21)
picture = zeros([size(id) 3]);
for c = 1:3
  picture(:, :, c) = 0.35 + 0.65 * mod(floor(id / 256 ^ (c - 1)), 256) / 255;
end
picture = picture .* min(f21 / 0.08, 1);
end
