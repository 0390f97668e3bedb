function file = voronoi_example(outdir)
%VORONOI_EXAMPLE  A Voronoi-style cell pattern from the feature ids of CELLNOISE.
%   FILE = VORONOI_EXAMPLE(OUTDIR) writes voronoi.png, a 256 x 256 colour
%   picture, into the folder OUTDIR (default: tempdir) and returns its name.
%
%   Every sample takes the id of its nearest feature point, ID(:,:,1): all
%   samples of one Voronoi cell share it, so a colour made from the id's
%   bits paints each cell flat. Dark borders of even width are drawn where
%   a sample lies less than 0.15 input units from its cell's border.
%
%   The picture is a slice (the plane z = 0) of cells in 3-D: most feature
%   points lie off the plane, and each cell of the slice is the cross
%   section of a 3-D cell, a convex polygon with straight borders. The
%   border between the cells of points P1 and Pk crosses the plane where
%   the plane meets their bisecting plane; within the plane the sample is
%   (Dk^2 - D1^2) / (2 * |in-plane part of Pk - P1|) away from it, which
%   the offsets DX and DY give. F2 - F1 is not that distance: its slope
%   within the plane is the in-plane part of the difference of the unit
%   vectors toward P2 and P1, which is small where the two points lie one
%   above the other, so borders drawn from F2 - F1 spread into dark,
%   smeared wedges there. Those wedges are right for F2 - F1 (a search
%   over all feature points near the slice gives the same F1 and F2 to
%   5e-15), but they do not mark the borders.
%
%   See also CELLNOISE.

if nargin < 1
  outdir = tempdir;
end
n = 256;
[X, Y] = meshgrid((0:n - 1) * (24 / n));   % 24 units across: 269 cells
[D, ID, DX, DY] = cellnoise(5, X, Y);      % 2-D: Z left out, so z = 0

% A colour per cell from three bytes of its id, kept light.
id = ID(:, :, 1);
colour = zeros(n, n, 3);
for c = 1:3
  colour(:, :, c) = 0.35 + 0.65 * mod(floor(id / 256 ^ (c - 1)), 256) / 255;
end
% The in-plane distance to the nearest border among those with the 2nd to
% 5th nearest points (enough for borders this thin); below 0.15 input
% units it fades to black.
across = Inf(n);
for k = 2:5
  run = hypot(DX(:, :, k) - DX(:, :, 1), DY(:, :, k) - DY(:, :, 1));
  across = min(across, (D(:, :, k) .^ 2 - D(:, :, 1) .^ 2) ./ (2 * run));
end
picture = colour .* min(across / 0.15, 1);

file = fullfile(outdir, 'voronoi.png');
imwrite(uint8(round(255 * picture)), file);
fprintf('%s: %d cells, %.1f %% of the samples within 0.15 units of a border\n', file, ...
        numel(unique(id)), 100 * mean(across(:) < 0.15));
end
