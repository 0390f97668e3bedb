function file = voronoi_example(outdir)
%VORONOI_EXAMPLE  A Voronoi-style cell pattern from the feature ids of CELLNOISE.
%   FILE = VORONOI_EXAMPLE(OUTDIR) writes voronoi.png, a 256 x 256 colour
%   picture, into the folder OUTDIR (default: tempdir) and returns its name.
%
%   Every sample takes the id of its nearest feature point, ID(:,:,1): all
%   samples of one Voronoi cell share it, so a colour made from the id's
%   bits paints each cell flat. The difference of the second and the first
%   distance, F2 - F1, is 0 on the border between two cells and grows
%   toward a cell's middle; darkening where it is small draws the borders.
%
%   See also CELLNOISE.

if nargin < 1
  outdir = tempdir;
end
n = 256;
[X, Y] = meshgrid((0:n - 1) * (24 / n));   % 24 units across: 269 cells
[D, ID] = cellnoise(2, X, Y);              % 2-D: Z left out, so z = 0

% A colour per cell from three bytes of its id, kept light.
id = ID(:, :, 1);
colour = zeros(n, n, 3);
for c = 1:3
  colour(:, :, c) = 0.35 + 0.65 * mod(floor(id / 256 ^ (c - 1)), 256) / 255;
end
% Dark borders: F2 - F1 below 0.15 input units fades to black.
border = min((D(:, :, 2) - D(:, :, 1)) / 0.15, 1);
picture = colour .* border;

file = fullfile(outdir, 'voronoi.png');
imwrite(uint8(round(255 * picture)), file);
fprintf('%s: %d cells, F2 - F1 from %.3f to %.3f\n', file, numel(unique(id)), ...
       min(min(D(:, :, 2) - D(:, :, 1))), max(max(D(:, :, 2) - D(:, :, 1))));
end
